<bgno> ========== BEGIN OBJECT ==========
-- Zylhawk: four-seat single-engine piston trainer --
<make>
Zylvane Zylhawk
<acid> -- Tail Number --
N461ZH
<ewei> -- Empty Weight (lb) --
1460.0
<maxM> -- Maximum Mass (slugs): 2,300 lb --
71.486
<mine> -- Moments of Inertia (slug-ft^2): pitch, yaw, roll --
1346.0,1967.0,948.0
<CofG> -- Design Centre of Gravity (ft): right, up, forward --
0.0,0.4,-0.3
<endo> ========== END OBJECT ==========
