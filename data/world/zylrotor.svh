<bgno> ========== BEGIN OBJECT ==========
<make>
Zylvane Zylrotor
<acid> -- Tail Number --
N25ZR
<ewei> -- Empty Weight (lb): with the 240 lb of fuel, 1,650 lb --
1410.0
<maxM> -- Maximum Mass (slugs): 2,500 lb --
77.7
<mine> -- Moments of Inertia (slug-ft^2): pitch, yaw, roll --
1400.0,1200.0,500.0
<CofG> -- Design Centre of Gravity (ft): right, up, forward --
0.0,0.0,0.0
<cspd> -- maximum cruise speed (kts) --
110
<aspd> -- approach speed (kts) --
55
<bstc> -- best climb (fpm) --
1200
<Vne > -- never-exceed speed (kts) --
130
<sfxd> -- sound set: the unified vehicle set --
usfx
zylrotor.sfx
<dlod> -- day models --
<bgno> ========== BEGIN OBJECT ==========
	<modl> ---- model entry ----
	comp
	zylrotor.acm
<endo> ========== END OBJECT ==========
<hoks> -- the cargo hook under the cabin --
<bgno>
	<hook>
	<bgno>
		<name>
		cargo
		<type>
		carg
		<mLoc> -- hook point (ft) --
		0,-2.5,0
		<tolr> -- capture distance (ft) --
		10
		<brak> -- break limit (lb) --
		1200
		<male>
		<find>
	<endo>
<endo>
<fman> ---- Fuel Manager: one 127 US gal cell under the cabin floor ----
<bgno> ========== BEGIN OBJECT ==========
<grad> -- Fuel Grade --
JET_A
<engn> -- Engine Fuel Group --
<bgno> ========== BEGIN OBJECT ==========
<ctof> -- Fuel Cutoff valve On --
<pmpE> -- Engine Driven Fuel Pump Info --
<bgno> ========== BEGIN OBJECT ==========
<pres> -- Pump Pressure (psi) --
20
<endo> ========== END OBJECT ==========
<cell> -- Fuel Tank Entry --
<bgno> ========== BEGIN OBJECT ==========
<name> -- Tank Name --
Main
<bPos> ---- Location WRT CG ----
0.0,0.0,0.0
<fcap> ---- Fuel Capacity ----
127.0
<fqty> ---- Fuel Quantity ----
40.0
<grop> ---- Group Number ----
1
<prir> ---- Priority Number ----
0
<valv> ---- Fuel Valve On ----
<pmp1> ---- Fuel Pump #1 Info: the cell's boost pump ----
<bgno> ========== BEGIN OBJECT ==========
<pres> -- Pump Pressure (psi) --
12
<st8t> -- Pump On --
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
