C* The log: time in file column 1, the inlet in 2, the outlet in 3.
ROM VESSEL.CSV,1,2,3,1,1,2,2,3,3
C* The outlet without its rising baseline, then both curves of unit area.
TCBGR 3,4
NORM 2,5,0
NORM 4,6,0
C* Their moments: the mean times, variances and numbers of mixers.
MOMENT 5
MOMENT 6
C* The vessel's own impulse response E(t): the outlet deconvolved by the inlet.
TCFFT 1,5,6,7,0.9,4,0.001
MOMENT 7
C* The compartment model: NTANK tanks of mean time TMEAN, its impulse response in C8.
RM TANKS
OUTPUT 1,8
PARSET 2,20
IMPULS 4,50,81,2
COMPAR 1,1,81,8,7,0
CRITER 2
TCDEV
