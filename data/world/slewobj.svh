<bgno> ========== BEGIN OBJECT ==========
-- The slew object: never drawn, it carries the object being slewed --
<name>
Slew
<endo> ========== END OBJECT ==========
