C* Phase change: the Stefan problem, a solid at its melting point melted from
C* one face.
C*     kvd STEFAN PHASE_CHANGE.CMD
C* A slab 1 m thick of a material with k = 1 W/m/K, rho = 1 kg/m^3,
C* c = 1 J/kg/K, melting point TM = 0 and melting enthalpy HM = 1 J/kg lies at
C* 0; at t = 0 its face x = 0 is raised to 1 (Stefan number c (1 - TM)/HM = 1).
C* The enthalpy method (PHASE 1) solves TEMP and the enthalpy HT.
C* Reference: Neumann's similarity solution, front s = 2 lambda sqrt(t) with
C* lambda exp(lambda^2) erf(lambda) = St/sqrt(pi), liquid temperature
C* 1 - erf(x/(2 sqrt(t)))/erf(lambda); here T at x = 0.25 m after 0.25 s
C* (0.554); the test accepts 0.03.
C*
C* Analysis kind 2 holds the enthalpy HT (DOF 24) besides TEMP.
ANALYS 2
C* EGROUP group,kind(12 PLANE2D),TRANS,GAUSS: transient, 2 Gauss points.
EGROUP 1,12,1,2
C* MPROP value,function pairs: KX 1, CP 1, DENS 1, KAPPA, EX, MI, Alfa 0,
C* TM 0, HM 1.
MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0
C* The enthalpy formulation of phase change.
PHASE:=1
PT 1,0,0
PT 2,1,0
PT 3,1,0.025
PT 4,0,0.025
SF4PT 1,1,2,3,4
MSF 1,40,1,1,1,4,0
NFCR 4,1,-1,1,1,1
INITIA 1,0
C* 50 steps of 0.005 s, up to 20 iterations of the thermal phase per step.
SOLVE 0,50,0.005,0,0,0,20
T:=0
U:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-0.25)+ABS(YND(I))<1E-4
T:=V2(LPU(TEMP)+I)
#ENDIF
#IF ABS(XND(I)-0.5)+ABS(YND(I))<1E-4
U:=V2(LPU(TEMP)+I)
#ENDIF
#LABEL NOD
DISP T,U
