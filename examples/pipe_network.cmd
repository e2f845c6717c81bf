C* Pipe network: a pump that drives water through pipes in series and in
C* parallel, from a reservoir back to it.
C*     kvd NETWORK PIPE_NETWORK.CMD
C* Reservoir (0,0) - pump - node B (1,0) - pipe 1 (100 m, D 50 mm) - node C;
C* from C to node D (201,0) pipe 2 (100 m, D 40 mm) straight and pipe 3
C* (D 30 mm) over (151,50), 141.4 m; then pipe 4 (100 m, D 50 mm) to the
C* reservoir at (301,0). Roughness 0.01 mm, water 998 kg/m^3, 1 mPa.s.
C* The pump rises the pressure by 2E5 (1 - (Q/0.004)^2) Pa: PUMP elements with
C* TYPE 0 take their flow Q from the user function HYDR of the pressure drop
C* DP = p1 - p2 across them.
C* Reference: Darcy-Weisbach with the Colebrook friction factor, the pump at
C* the operating point where its rise equals the losses (the test computes
C* it): the flow of the pump and of the two parallel pipes and the rise;
C* the test accepts 2 %.
C*
C* Analysis kind 1: the pressure PRES is DOF 12.
ANALYS 1
C* E-group 1: pipes (kind 1, PIPE2D); E-group 2: the pump (kind 8), EGROUP
C* group,kind,TRANS,TYPE,HYDR: characteristic from function 1.
EGROUP 1,1
EGROUP 2,8,0,0,1
FUNDEF 1,SQR(MAX(0,(2E5+DP)/1.25E10))
C* RCONST group,kind(1 PIPE2D),DD,RA: diameter and roughness per pipe.
RCONST 1,1,0.05,1E-5
RCONST 2,1,0.04,1E-5
RCONST 3,1,0.03,1E-5
C* The pump's group, RCONST group,kind(8),PE,ALPHA,TE,VOL,AREA,PERIM,DD: its
C* connection diameter.
RCONST 4,8,0,0,0,0,0,0,0.05
C* MPROP: water (KX, CP, DENS, KAPPA, EX, MI, VISC 0.001).
MPROP 1,1,0.6,0,4200,0,998,0,0,0,2.1E11,0,0.28,0,0.001,0
PT 1,0,0
PT 2,1,0
PT 3,101,0
PT 4,201,0
PT 5,151,50
PT 6,301,0
C* Curve 1 the pump, 2 pipe 1, 3 pipe 2, 4 and 5 pipe 3, 6 pipe 4.
CR2PT 1,1,2
CR2PT 2,2,3
CR2PT 3,3,4
CR2PT 4,3,5
CR2PT 5,5,4
CR2PT 6,4,6
C* MCR first curve,divisions,grading,nodes,RC-group: one element per curve.
ACTSET 1,2
MCR 1,1,1,2,4
ACTSET 1,1
MCR 2,1,1,2,1
MCR 3,1,1,2,2
MCR 4,1,1,2,3
MCR 5,1,1,2,3
MCR 6,1,1,2,1
NMERGE
C* The reservoir: pressure 0 at both ends of the loop.
NFPT 1,12,-1,0
NFPT 6,12,-1,0
C* The flow phase: up to 100 iterations, under-relaxed.
RELFAKT:=0.5
SOLVE 0,1,0,0,0,100
C* Flows (EQ column, m^3/s) of the pump (element 1) and of pipes 2 and 3
C* (elements 3 and 4); P: the pressure rise of the pump, at point 2.
Q:=E1(IEP(EQ,1))
A:=E1(IEP(EQ,3))
B:=E1(IEP(EQ,4))
P:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-1)+ABS(YND(I))<1E-4
P:=V2(LPU(PRES)+I)
#ENDIF
#LABEL NOD
DISP Q,A,B,P
