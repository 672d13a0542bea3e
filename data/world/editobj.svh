<bgno> ========== BEGIN OBJECT ==========
-- The scenery editor's marker: no model, the cameras to steer it by --
<name>
Scenery Editor
<cmgr> ---- camera manager ----
<bgno> ========== BEGIN OBJECT ==========
<came> ---- camera entry ----
edit
<bgno> ========== BEGIN OBJECT ==========
<endo> ========== END OBJECT ==========
<came> ---- camera entry ----
spot
<bgno> ========== BEGIN OBJECT ==========
<endo> ========== END OBJECT ==========
<came> ---- camera entry ----
obsv
<bgno> ========== BEGIN OBJECT ==========
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
