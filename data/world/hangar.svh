<bgno> ========== BEGIN OBJECT ==========
-- Zylvane hangar, the object editor's type hangar --
<mmgr> ---- model manager info ----
<bgno> ========== BEGIN OBJECT ==========
	<modl> ---- model entry ----
	comp
	hangar.smf
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
