C* Heat, plane: a square plate with a uniform heat source, its edges held at 0.
C*     kvd HEATPL HEAT_PLANE.CMD   (heat_plane.input then draws the contours)
C* The plate is L = 1 m square, conductivity k = 1 W/m/K, source Q = 1 W/m^3.
C* Reference: centre temperature 0.0736714 Q L^2/k (Fourier series of the
C* Poisson problem on a square); the test accepts 0.5 %.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 0.0738170; the test accepts 1E-5
C* relative for these values and for the value of every node.
C*
C* Analysis kind 1: temperature is DOF 1 (TEMP).
ANALYS 1
C* EGROUP group,kind(12 PLANE2D),TRANS,GAUSS,AXIS,STRESS,HEAT: steady,
C* 2 Gauss points, plane, heat source from user function 1.
EGROUP 1,12,0,2,0,0,1
C* MPROP group,kind, then pairs value,function: KX 1, CP 1, DENS 1.
MPROP 1,12,1,0,1,0,1,0
C* The source Q [W/m^3] as function 1; sources count only when OHMI is on.
FUNDEF 1,1
OHMI:=1
C* The square, its four edges (curves 1 to 4) and a 20 x 20 mesh.
PT 1,0,0
PT 2,1,0
PT 3,1,1
PT 4,0,1
SF4PT 1,1,2,3,4
MSF 1,20,20,1,1,4,0
C* NFCR curve,DOF,status,values: status -1 holds the value 0.
NFCR 1,1,-1,0,0,0
NFCR 2,1,-1,0,0,0
NFCR 3,1,-1,0,0,0
NFCR 4,1,-1,0,0,0
C* SOLVE time0,steps,dt,append,ELEC,FLOW,THER: one steady thermal pass.
SOLVE 0,1,0,0,0,0,1
C* T: the temperature of the node at the centre.
T:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-0.5)+ABS(YND(I)-0.5)<1E-4
T:=V2(LPU(TEMP)+I)
#ENDIF
#LABEL NOD
DISP T
