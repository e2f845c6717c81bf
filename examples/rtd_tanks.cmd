C* RTD: a tracer curve of a series of tanks, with noise; its moments, then a
C* Marquardt fit of the tank-series model.
C*     kvd RTD RTD_TANKS.CMD      (the fit runs rtd_fit.cmd as its model)
C* The response of N = 4 ideally mixed tanks with the mean time 20 s is made
C* over 100 s in steps of 0.25 s (IDMSER) and given 5 % random noise (TCRND):
C* that is the "measured" curve in column 3.
C* References: the moments give back the mean residence time (20 s) and the
C* equivalent number of tanks (4), within 2 % and 10 %; the Marquardt fit
C* (OPTIMA) of the tank-series model to the noisy curve gives back N and the
C* mean time within 5 % and 2 %.
C*
C* The time axis: T steps,time step (400 rows of 0.25 s).
T 400,0.25
C* IDMSER column,tanks,mean time; TCRND source,result,mode(1 relative),size.
IDMSER 2,4,20
TCRND 2,3,1,0.05
C* The moments of column 3 go to the listing file.
MOMENT 3
C* The fitted model is a command file, opened on unit 12: it makes the tank
C* series of N tanks and mean time M in column 4.
OPEN 12,RTD_FIT.CMD
C* PARDEF count,names; PARLIM min,max per parameter; PARFIT start,mode (2
C* Marquardt),relaxation per parameter.
PARDEF 2,N,M
PARLIM 1,20,1,100
PARFIT 2,2,1,15,2,1
C* COMPAR pairs,first row,last row, then model column,data column,weights.
COMPAR 1,1,400,4,3,0
C* OPTIMA model(the unit of the command file),iterations,scaling,lambda up,
C* lambda down.
OPTIMA 12,20,1,10,0.5
DISP N,M
