# Draws the level report's pictures from the CSV files beside it.
#   gnuplot -c plot_levels.gp DIR BANDS [log]
# DIR holds levels.csv and par_bands.csv (as `kelvo report levels` writes
# them), BANDS is the number of level bands in par_bands.csv; "log" draws the
# level axis on a log scale, so the first levels' climb shows beside a long
# range. Writes DIR/par.png and DIR/par_bands.png.
dir = ARG1
bands = int(ARG2)
logLevels = ARGC >= 3 && ARG3 eq 'log'
set datafile separator ','
set datafile missing ''
set terminal pngcairo size 1800,900 enhanced font 'DejaVu Sans,15'
set grid lc rgb '#d0d0d0'
set border lc rgb '#404040'

# Par along the level number: every level a dot (blind levels in orange), the
# rolling median over it. Levels that no plan wins have no par and no dot.
set output dir.'/par.png'
set title 'Par by level: the proven fewest taps that win each level as dealt'
set xlabel 'level'
set ylabel 'par (taps)'
set key top left opaque box
set format x '%.0f'
set yrange [0:*]
if (logLevels) { set logscale x; set xlabel 'level (log scale)' }
plot dir.'/levels.csv' skip 1 using 1:($6 == 0 ? $8 : 1/0) with points pt 7 ps 0.6 lc rgb '#503a7fc0' title 'par', \
     '' skip 1 using 1:($6 == 1 ? $8 : 1/0) with points pt 7 ps 0.6 lc rgb '#50e07b39' title 'par, blind level', \
     '' skip 1 using 1:9 with lines lw 3 lc rgb '#202020' title 'rolling median'

# How par is spread within each band of levels: the share of the band's solved
# levels at each par, early bands yellow, late bands purple.
set output dir.'/par_bands.png'
set title 'Par by level band: share of each band''s levels at each par'
set xlabel 'par (taps)'
set ylabel 'levels of the band (%)'
set key top right opaque box
set format x '%g'
unset logscale x
set xrange [*:*]
set yrange [0:*]
set palette defined (0 '#e8c920', 0.35 '#3bb273', 0.7 '#2a6fb0', 1 '#4b1d6b')
unset colorbox
plot for [i = 2:bands + 1] dir.'/par_bands.csv' using 1:i with histeps lw 2 \
     lc palette frac (bands > 1 ? (i - 2.0) / (bands - 1) : 1) title columnheader(i)
