C* Heat, two materials and a convective edge: a wall of two layers.
C*     kvd HEATLY HEAT_LAYERS.CMD
C* Layer 1: 0.1 m thick, k1 = 1 W/m/K; layer 2: 0.2 m thick, k2 = 0.2 W/m/K.
C* The left face is held at 100; the right face gives heat to air at TE = 20
C* through alpha = 10 W/m^2/K. Reference: resistances in series,
C* q = (100 - 20)/(0.1/k1 + 0.2/k2 + 1/alpha), interface 100 - q 0.1/k1 and
C* surface 20 + q/alpha (93.333 and 26.667); the test accepts 0.01 %.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 93.33333 and 26.66667; the test
C* accepts 1E-5 relative for these values and for the value of every node.
C*
ANALYS 1
EGROUP 1,12,0,2
C* RCONST group,kind,HH,ALPHA,TE: thickness 1, no face exchange, TE 20.
RCONST 1,12,1,0,20
C* The two layers as two surfaces; the right face is curve 6.
PT 1,0,0
PT 2,0.1,0
PT 3,0.1,0.05
PT 4,0,0.05
PT 5,0.3,0
PT 6,0.3,0.05
SF4PT 1,1,2,3,4
SF4PT 2,2,5,6,3
C* Each layer gets its own material group: MPROP makes its group active.
MPROP 1,12,1,0,1,0,1,0
MSF 1,10,1,1,1,4,0
MPROP 2,12,0.2,0,1,0,1,0
MSF 2,20,1,1,1,4,0
C* The two meshes share the nodes of their common edge.
NMERGE
NFCR 4,1,-1,100,100,100
C* A transfer edge: status above 20 makes the value alpha (times function
C* 21, which is not defined and counts 1) and the element's TE the outside.
NFCR 6,1,21,10,10,10
SOLVE 0,1,0,0,0,0,1
C* A: temperature at the interface, S: at the cooled surface (y = 0).
A:=0
S:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-0.1)+ABS(YND(I))<1E-4
A:=V2(LPU(TEMP)+I)
#ENDIF
#IF ABS(XND(I)-0.3)+ABS(YND(I))<1E-4
S:=V2(LPU(TEMP)+I)
#ENDIF
#LABEL NOD
DISP A,S
