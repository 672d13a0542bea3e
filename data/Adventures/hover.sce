<bgno> ========== BEGIN OBJECT ==========
<name> -- Name --
Helicopter Hover
<cate> -- Category --
Training
<sitf> -- Situation file --
zylrotor.sit
<desc> -- Description --
Lift the helicopter into a steady hover and set it down again on its spot.
<pict> -- Picture --
Adventures\hover.pbm
<endo> ========== END OBJECT ==========
