<bgno> ========== BEGIN OBJECT ==========
-- The scenery editor's marker: no model, a camera to steer it by --
<name>
Scenery Editor
<slew> -- slew rates --
0.0,0.0,0.0
<endo> ========== END OBJECT ==========
