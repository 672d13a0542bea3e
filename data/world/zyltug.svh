<bgno> ========== BEGIN OBJECT ==========
-- Zylvane apron tug: a small tow tractor, driven with the ground-vehicle keys --
<make>
Zylvane Apron Tug
<ewei> -- Empty Weight (lb) --
3200.0
<mine> -- Moments of Inertia (slug-ft^2): pitch, yaw, roll --
900.0,1100.0,500.0
<dlod> -- day models --
<bgno> ========== BEGIN OBJECT ==========
	<modl> ---- model entry ----
	comp
	zyltug.acm
<endo> ========== END OBJECT ==========
<sStp> -- steering change per key step --
0.1
<tStp> -- throttle change per key step --
0.1
<spdX> -- speed at full throttle (mph) --
15.0
<strX> -- steering angle at full steering (deg) --
40.0
<fAxl> -- front axle (ft forward) --
3.0
<rAxl> -- rear axle (ft forward) --
-3.0
<fxHt> -- reference point above the ground (ft) --
0.0
<lvgn> -- sideways damping (lb per ft/s) --
-300.0
<latG> -- lateral acceleration limit (g) --
0.3
<sLag> -- steering lag (1/s) --
3.0
<vLag> -- speed lag (1/s) --
0.5
<endo> ========== END OBJECT ==========
