<bgno> ========== BEGIN OBJECT ==========
-- Zylvane VOR station, the object editor's type vor-station --
<mmgr> ---- model manager info ----
<bgno> ========== BEGIN OBJECT ==========
	<modl> ---- model entry ----
	comp
	vor.smf
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
