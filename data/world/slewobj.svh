<bgno> ========== BEGIN OBJECT ==========
-- The slew object: never drawn, it carries the object being slewed --
<name>
Slew
<slew> -- slew rates --
0.0,0.0,0.0
<endo> ========== END OBJECT ==========
