C* Concentration: convection and diffusion along a channel.
C*     kvd CONCEN CONCENTRATION.CMD   (concentration.input then draws it)
C* A channel 2 m long (x) and 1 m wide (-0.5 < y < 0.5) carries a plug flow
C* U = 1 m/s; the inflow carries CN = 1 below the axis and 0 above it, and
C* the two streams mix by diffusion D = 0.01 m^2/s (Peclet U x/D = 100).
C* Reference: the mixing layer c = erfc(y/(2 sqrt(D x/U)))/2; here c at
C* x = 1 m, y = -0.1, 0 and 0.1 m (0.760, 0.5, 0.240); the test accepts 0.01.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 0.762286, 0.500000, 0.237714; the
C* test accepts 1E-5 relative for these values and for the value of every
C* node.
C*
C* Analysis kind 1: CN is DOF 21; the velocities VX, VY are DOF 9 and 10.
ANALYS 1
EGROUP 1,12,0,2
DN(1):=0.01
PT 1,0,-0.5
PT 2,2,-0.5
PT 3,2,0.5
PT 4,0,0.5
SF4PT 1,1,2,3,4
MSF 1,40,40,1,1,4,0
C* The plug flow: initial values VX = function 1 = U at every node (the
C* concentration phase takes its velocities from the initial values).
FUNDEF 1,1
INITIA 9,1
C* The inlet (curve 4): a held value times function -2 (the status), a step
C* of the y coordinate YY that the solver sets for every node.
FUNDEF -2,(YY<-1E-6)+0.5*(ABS(YY)<1E-6)
NFCR 4,21,-2,1,1,1
C* SOLVE time0,steps,dt,append,ELEC,FLOW,THER,CONC: the CN phase only.
SOLVE 0,1,0,0,0,0,0,1
A:=0
B:=0
C:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-1)+ABS(YND(I)+0.1)<1E-4
A:=V2(LPU(CN)+I)
#ENDIF
#IF ABS(XND(I)-1)+ABS(YND(I))<1E-4
B:=V2(LPU(CN)+I)
#ENDIF
#IF ABS(XND(I)-1)+ABS(YND(I)-0.1)<1E-4
C:=V2(LPU(CN)+I)
#ENDIF
#LABEL NOD
DISP A,B,C
