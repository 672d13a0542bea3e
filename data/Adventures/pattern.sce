<bgno> ========== BEGIN OBJECT ==========
<name> -- Name --
Traffic Pattern
<cate> -- Category --
Training
<sitf> -- Situation file --
default.sit
<desc> -- Description --
Fly a circuit around the home field in the Zylhawk trainer on a clear day.
<pict> -- Picture --
Adventures\pattern.pbm
<endo> ========== END OBJECT ==========
