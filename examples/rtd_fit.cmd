C* The model that rtd_tanks.cmd fits: a series of N tanks with mean time M
C* in column 4, run at every trial of the optimiser.
IDMSER 4,N,M
