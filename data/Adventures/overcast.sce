<bgno> ========== BEGIN OBJECT ==========
<name> -- Name --
Under the Overcast
<cate> -- Category --
Weather
<sitf> -- Situation file --
overcast.sit
<desc> -- Description --
A grey sky sits low over the field: keep the ground in sight below the clouds.
<pict> -- Picture --
Adventures\overcast.pbm
<endo> ========== END OBJECT ==========
