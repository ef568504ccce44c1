# The fuzz targets, each with the libraries its parser lives in.
gox_fuzz_target(tsanswer DEPS tsholm_core)
