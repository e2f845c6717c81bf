C* Stress: a plane-stress beam bent by a moment at its end.
C*     kvd BEAM STRESS_BEAM.CMD
C* A beam 10 m long and h = 1 m high (unit thickness), E = 1E6 Pa, nu = 0.3,
C* held along its left end (UX = 0, and UY = 0 at its middle); its right end
C* carries the moment M = 1 N m as a linear axial traction, given as the
C* consistent nodal forces of the 8-node elements: 0.5, 1, 0, -1, -0.5 N at
C* y = -0.5, -0.25, 0, 0.25, 0.5 m.
C* References (beam theory, exact for pure bending): the end deflection
C* M L^2/(2 E I) (6E-4 m, I = h^3/12) and the axial stress -M y/I, whose
C* element mean in the elements below the axis is +3 Pa. The element
C* matrices are single precision, and the equations as assembled give 0.8 %
C* more (KALVEN, refined, and KALVEND alike); the test accepts 1 % (1.5 %
C* for the stress).
C* Same mesh: an independent finite-element solution of this very mesh in
C* double precision (tests/e2e-examples/same_mesh.py) gives 6.000001E-4 m
C* and 3.000000 Pa; the test accepts 1 % relative for these values and for
C* the value of every node, the rounding of the element matrices; the
C* residual of the kvd solution in the same-mesh equations is held to 1E-6.
C*
ANALYS 1
C* EGROUP group,kind(12 PLANE2D),TRANS,GAUSS,AXIS,STRESS: plane stress (0).
EGROUP 1,12,0,2,0,0
C* MPROP value,function pairs: KX, CP, DENS, KAPPA, then EX 1E6, MI 0.3.
MPROP 1,12,0,0,0,0,0,0,0,0,1E6,0,0.3,0
PT 1,0,-0.5
PT 2,10,-0.5
PT 3,10,0.5
PT 4,0,0.5
C* Points where the end forces act and where UY is held.
PT 5,10,-0.25
PT 6,10,0
PT 7,10,0.25
PT 8,0,0
SF4PT 1,1,2,3,4
C* 20 x 2 eight-node quadrilaterals.
MSF 1,20,2,1,1,8,0
NFCR 4,2,-1,0,0,0
NFPT 8,3,-1,0
NFPT 2,2,1,0.5
NFPT 5,2,1,1
NFPT 7,2,1,-1
NFPT 3,2,1,-0.5
SOLVE 0,1,0,0,0,0,0,0,0,0,1
C* D: deflection of the end's middle; S: greatest element stress ESXX.
D:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-10)+ABS(YND(I))<1E-4
D:=V2(LPU(UY)+I)
#ENDIF
#LABEL NOD
S:=-1E10
I:=0
#LOOP ELE NE
I:=I+1
S:=MAX(S,E1(IEP(ESXX,I)))
#LABEL ELE
DISP D,S
