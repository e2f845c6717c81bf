C* RTD compartment model: the shipped model TANKS.MDT (a series of NTANK
C* tanks with the mean time TMEAN) loaded with RM, run to make a response,
C* and fitted back to it.
C*     kvd RTDMOD RTD_MODEL.CMD
C* The data: the model's impulse response with NTANK = 5 and TMEAN = 10 s over
C* 50 s in steps of 0.1 s, given 2 % random noise, in column 4. The fit starts
C* from NTANK = 3, TMEAN = 6 s.
C* Reference: the parameters used to make the data, NTANK 5 exactly and
C* TMEAN 10 s within 2 %.
C*
C* RM reads the model, its parameter table (NTANK, TMEAN) and its columns:
C* stimulus in column 2, response in column 3.
RM TANKS
C* The data: PARSET values; IMPULS method,equations,steps,time step runs the
C* impulse response into column 3; TCRND copies it with noise into column 4.
PARSET 5,10
IMPULS 4,50,500,0.1
TCRND 3,4,1,0.02
C* The fit: start values, the columns to compare (model 3, data 4), then the
C* Marquardt fit of the impulse response (model kind 0).
PARSET 3,6
COMPAR 1,1,500,3,4,0
OPTIMA 0,20,1,10,0.5
DISP NTANK,TMEAN
