<bgno> ========== BEGIN OBJECT ==========
-- Zylvane radio mast, the object editor's type radio-mast --
<mmgr> ---- model manager info ----
<bgno> ========== BEGIN OBJECT ==========
	<modl> ---- model entry ----
	comp
	mast.smf
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
