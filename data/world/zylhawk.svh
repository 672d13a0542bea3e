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
<000a> -- wing area (sq ft) --
174.0
<001a> -- wing span (ft) --
36.0
<002a> -- mean chord (ft) --
4.9
<stal> -- simple stall speed (kts) --
48.0
<cspd> -- maximum cruise speed (kts) --
122.0
<aspd> -- approach speed (kts) --
65.0
<bstc> -- best climb (fpm) --
720.0
<aoaC> -- climb AOA (deg) --
6.0
<aoaL> -- landing AOA (deg) --
8.0
<Vne > -- never-exceed speed (kts) --
163.0
<posG> -- positive G limit --
3.8
<negG> -- negative G limit --
-1.52
<CEIL> -- service ceiling (ft) --
14000.0
<sfxd> -- sound set: single piston engine --
psen
zylhawk.sfx
<chas> -- Chase Camera Spring --
<bgno> ========== BEGIN OBJECT ==========
<gain> -- gain: distance, pitch, heading --
100.0,10.0,50.0
<limt> -- limits: distance (ft), pitch, heading (deg) --
1000.0,60.0,180.0
<wash> -- washout per second --
0.1,0.1,0.1
<filt> -- acceleration filter rates --
1.0,1.0,1.0
<endo> ========== END OBJECT ==========
<fman> ---- Fuel Manager: two 20 US gal wing tanks ----
<bgno> ========== BEGIN OBJECT ==========
<grad> -- Fuel Grade --
AVGAS_100LL
<engn> -- Engine Fuel Group --
<bgno> ========== BEGIN OBJECT ==========
<ctof> -- Fuel Cutoff valve On --
<pmpE> -- Engine Driven Fuel Pump Info --
<bgno> ========== BEGIN OBJECT ==========
<pres> -- Pump Pressure (psi) --
5
<endo> ========== END OBJECT ==========
<cell> -- Fuel Tank Entry --
<bgno> ========== BEGIN OBJECT ==========
<name> -- Tank Name --
Left
<bPos> ---- Location WRT CG ----
-6.0,2.6,-0.2
<fcap> ---- Fuel Capacity ----
20.0
<fqty> ---- Fuel Quantity ----
20.0
<grop> ---- Group Number ----
1
<prir> ---- Priority Number ----
0
<valv> ---- Fuel Valve On ----
<pmp1> ---- Fuel Pump #1 Info: the head of a high wing's tank ----
<bgno> ========== BEGIN OBJECT ==========
<pres> -- Pump Pressure (psi) --
1
<st8t> -- Pump On --
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<cell> -- Fuel Tank Entry --
<bgno> ========== BEGIN OBJECT ==========
<name> -- Tank Name --
Right
<bPos> ---- Location WRT CG ----
6.0,2.6,-0.2
<fcap> ---- Fuel Capacity ----
20.0
<fqty> ---- Fuel Quantity ----
20.0
<grop> ---- Group Number ----
1
<prir> ---- Priority Number ----
0
<valv> ---- Fuel Valve On ----
<pmp1> ---- Fuel Pump #1 Info: the head of a high wing's tank ----
<bgno> ========== BEGIN OBJECT ==========
<pres> -- Pump Pressure (psi) --
1
<st8t> -- Pump On --
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<endo> ========== END OBJECT ==========
<rdmn> -- Radio Manager --
<bgno> ========== BEGIN OBJECT ==========
<rdio> ---- radio entry ----
comm
1
<rdio> ---- radio entry ----
kx15
2
<rdio> ---- radio entry ----
navi
1
<rdio> ---- radio entry ----
adfr
1
<rdio> ---- radio entry ----
xpdr
1
<rdio> ---- radio entry ----
adio
1
<endo> ========== END OBJECT ==========
<apAI> -- Airplane Control (autopilot command set) --
<bgno>
	<atop> -- Autopilot Modules --
	<bgno>
		<loop> -- autopilot module --
		ayaw
		<bgno>
			<pGan> -- proportional gain --
			-2.0
			<dGan> -- derivative gain --
			-0.5
		<endo>
		<loop> -- autopilot module --
		ahdg
		<bgno>
			<pGan> -- proportional gain --
			-2.0
			<bank> -- auto bank --
			<bgno>
				<pGan> -- proportional gain --
				-2.0
				<dGan> -- derivative gain --
				-0.5
			<endo>
			<bLim> -- bank limit (deg) --
			20.0
		<endo>
		<loop> -- autopilot module --
		apit
		<bgno>
			<pGan> -- proportional gain --
			8.0
			<dGan> -- derivative gain --
			-1.5
			<ptrm> -- Pitch Trim --
			<bgno>
				<iGan> -- integral gain --
				3.0
			<endo>
		<endo>
		<loop> -- autopilot module --
		avrh
		<bgno>
			<pich> -- auto pitch --
			<bgno>
				<pGan> -- proportional gain --
				8.0
				<dGan> -- derivative gain --
				-1.5
				<ptrm> -- Pitch Trim --
				<bgno>
					<iGan> -- integral gain --
					3.0
				<endo>
			<endo>
			<aoaL> -- AOA Limit --
			10.0
			<pchL> -- Pitch Limit (deg) --
			12.0
		<endo>
		<loop> -- autopilot module --
		aalt
		<bgno>
			<pGan> -- proportional gain --
			0.1
			<vrtr> -- auto vertical rate --
			<bgno>
				<pich> -- auto pitch --
				<bgno>
					<pGan> -- proportional gain --
					8.0
					<dGan> -- derivative gain --
					-1.5
					<ptrm> -- Pitch Trim --
					<bgno>
						<iGan> -- integral gain --
						3.0
					<endo>
				<endo>
				<aoaL> -- AOA Limit --
				10.0
				<pchL> -- Pitch Limit (deg) --
				12.0
			<endo>
			<altL> -- Altitude Error Limit --
			300.0
		<endo>
		<loop> -- autopilot module --
		aagl
		<bgno>
			<alth> -- auto altitude --
			<bgno>
				<pGan> -- proportional gain --
				0.1
				<vrtr> -- auto vertical rate --
				<bgno>
					<pich> -- auto pitch --
					<bgno>
						<pGan> -- proportional gain --
						8.0
						<dGan> -- derivative gain --
						-1.5
						<ptrm> -- Pitch Trim --
						<bgno>
							<iGan> -- integral gain --
							3.0
						<endo>
					<endo>
					<aoaL> -- AOA Limit --
					10.0
					<pchL> -- Pitch Limit (deg) --
					12.0
				<endo>
				<altL> -- Altitude Error Limit --
				300.0
			<endo>
		<endo>
		<loop> -- autopilot module --
		albs
		<bgno>
			<hdgh> -- auto heading --
			<bgno>
				<pGan> -- proportional gain --
				-2.0
				<bank> -- auto bank --
				<bgno>
					<pGan> -- proportional gain --
					-2.0
					<dGan> -- derivative gain --
					-0.5
				<endo>
				<bLim> -- bank limit (deg) --
				20.0
			<endo>
		<endo>
		<loop> -- autopilot module --
		avbs
		<bgno>
			<vrtr> -- Vertical Rate --
			<bgno>
				<pich> -- auto pitch --
				<bgno>
					<pGan> -- proportional gain --
					8.0
					<dGan> -- derivative gain --
					-1.5
					<ptrm> -- Pitch Trim --
					<bgno>
						<iGan> -- integral gain --
						3.0
					<endo>
				<endo>
				<aoaL> -- AOA Limit --
				10.0
				<pchL> -- Pitch Limit (deg) --
				12.0
			<endo>
		<endo>
		<loop> -- autopilot module --
		zpit
		<bgno>
			<rLim> -- rate limit --
			0.1
		<endo>
		<loop> -- autopilot module --
		zyaw
		<bgno>
			<rLim> -- rate limit --
			0.2
		<endo>
		<loop> -- autopilot module --
		zhdg
		<bgno>
			<pGan> -- proportional gain --
			-2.0
			<bank> -- auto bank --
			<bgno>
				<rLim> -- rate limit --
				0.2
			<endo>
			<bLim> -- bank limit (deg) --
			25.0
		<endo>
		<loop> -- autopilot module --
		zspd
		<bgno>
			<rLim> -- rate limit --
			5.0
			<pGan> -- proportional gain --
			4.0
		<endo>
		<loop> -- autopilot module --
		zaoa
		<bgno>
			<rLim> -- rate limit --
			5.0
		<endo>
		<loop> -- autopilot module --
		zvrh
		<bgno>
			<pich> -- auto pitch --
			<bgno>
				<rLim> -- rate limit --
				0.1
			<endo>
			<aoaL> -- AOA Limit --
			10.0
			<iGan> -- integral gain --
			-0.003
		<endo>
		<loop> -- autopilot module --
		zalt
		<bgno>
			<rLim> -- rate limit --
			0.1
			<vrtr> -- auto vertical rate --
			<bgno>
				<pich> -- auto pitch --
				<bgno>
					<rLim> -- rate limit --
					0.1
				<endo>
				<aoaL> -- AOA Limit --
				10.0
				<iGan> -- integral gain --
				-0.003
			<endo>
			<upRL> -- Climb rate Limit (fps) --
			700.0
			<dnRL> -- Descent Rate Limit (fps) --
			-700.0
		<endo>
		<loop> -- autopilot module --
		zagl
		<bgno>
			<alth> -- auto altitude --
			<bgno>
				<rLim> -- rate limit --
				0.1
				<vrtr> -- auto vertical rate --
				<bgno>
					<pich> -- auto pitch --
					<bgno>
						<rLim> -- rate limit --
						0.1
					<endo>
					<aoaL> -- AOA Limit --
					10.0
					<iGan> -- integral gain --
					-0.003
				<endo>
				<upRL> -- Climb rate Limit (fps) --
				700.0
				<dnRL> -- Descent Rate Limit (fps) --
				-700.0
			<endo>
		<endo>
		<loop> -- autopilot module --
		zlbs
		<bgno>
			<hdgh> -- auto heading --
			<bgno>
				<pGan> -- proportional gain --
				-2.0
				<bank> -- auto bank --
				<bgno>
					<rLim> -- rate limit --
					0.2
				<endo>
				<bLim> -- bank limit (deg) --
				25.0
			<endo>
		<endo>
		<loop> -- autopilot module --
		zvbs
		<bgno>
			<pGan> -- proportional gain --
			0.1
			<vrtr> -- Vertical Rate --
			<bgno>
				<pich> -- auto pitch --
				<bgno>
					<rLim> -- rate limit --
					0.1
				<endo>
				<aoaL> -- AOA Limit --
				10.0
				<iGan> -- integral gain --
				-0.003
			<endo>
			<flar> -- flare height --
			8.0
		<endo>
		<loop> -- autopilot module --
		zgnd
		<bgno>
			<rLim> -- rate limit --
			0.5
		<endo>
		<loop> -- autopilot module --
		zgds
		<bgno>
			<pGan> -- proportional gain --
			-0.02
			<dGan> -- derivative gain --
			0.04
			<gnds> -- Ground Steering --
			<bgno>
				<rLim> -- rate limit --
				0.5
			<endo>
		<endo>
	<endo>
<endo>
<endo> ========== END OBJECT ==========
