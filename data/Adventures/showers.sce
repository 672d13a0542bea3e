<bgno> ========== BEGIN OBJECT ==========
<name> -- Name --
Passing Showers
<cate> -- Category --
Weather
<sitf> -- Situation file --
showers.sit
<desc> -- Description --
Rain showers drift across the area. Find a way between them.
<pict> -- Picture --
Adventures\showers.pbm
<endo> ========== END OBJECT ==========
