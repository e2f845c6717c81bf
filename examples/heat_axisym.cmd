C* Heat, axisymmetric: the wall of a thick cylinder, inner face 100, outer 0.
C*     kvd HEATAX HEAT_AXISYM.CMD
C* Radii r1 = 0.1 m and r2 = 0.2 m, conductivity k = 1 W/m/K. In axisymmetric
C* elements (AXIS 1) x is the axis and y the radius; a 5 cm slice is meshed.
C* References: the log profile T = 100 (1 - ln(r/r1)/ln(r2/r1)), here T at
C* r = 0.15 m (41.504), and the heat flow per metre of pipe 2 pi k dT/ln(r2/r1)
C* (906.5 W/m); the test accepts 0.2 % and 0.5 %.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 41.50550 and 906.5742 W/m; the
C* test accepts 1E-5 relative for these values and for the value of every
C* node.
C*
ANALYS 1
C* EGROUP group,kind(12 PLANE2D),TRANS,GAUSS,AXIS: steady, 2 points, AXIS 1.
EGROUP 1,12,0,2,1
C* MPROP group,kind, then value,function pairs: KX 1, CP 1, DENS 1.
MPROP 1,12,1,0,1,0,1,0
C* The slice: curve 1 is the inner face r = r1, curve 3 the outer face.
PT 1,0,0.1
PT 2,0.05,0.1
PT 3,0.05,0.2
PT 4,0,0.2
SF4PT 1,1,2,3,4
C* 2 elements along the axis (side 1-2), 20 across the wall (side 2-3).
MSF 1,2,20,1,1,4,0
NFCR 1,1,-1,100,100,100
NFCR 3,1,-1,0,0,0
SOLVE 0,1,0,0,0,0,1
C* T: the temperature at r = 0.15 m.
T:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I))+ABS(YND(I)-0.15)<1E-4
T:=V2(LPU(TEMP)+I)
#ENDIF
#LABEL NOD
C* Q: the heat flow per metre, -2 pi k r dT/dr, from element 1 (next to the
C* inner face, centre radius 0.1025 m); its dT/dy is the ETY column E5.
Q:=-2*3.14159265*KX(1)*0.1025*E5(1)
DISP T,Q
