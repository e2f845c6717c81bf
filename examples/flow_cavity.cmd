C* Flow, FLOW2D: the lid-driven square cavity at Re = 1.
C*     kvd CAVITY FLOW_CAVITY.CMD   (flow_cavity.input then draws the flow)
C* A square of side 1 m filled with a fluid of viscosity 1 Pa.s and density
C* 1 kg/m^3; its lid y = 1 slides with VX = 1 m/s, the other walls stand.
C* Velocity-pressure elements (TYPE 1): 20 x 20 cells of two 6-node triangles.
C* References: the extremes of VX on the vertical centre line (umin) and of VY
C* on the horizontal centre line (vmax, vmin) from an independent finite-
C* difference solution in stream function and vorticity (grids of 129 and 257
C* points, extrapolated; tests/e2e-examples/cavity_reference.py): umin
C* -0.2078, vmax 0.1841, vmin -0.1848; the test accepts 0.002.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives umin -0.207461, vmax 0.183683,
C* vmin -0.184477; the test accepts 1E-5 relative for these values and for
C* the value of every node.
C*
ANALYS 2
C* EGROUP group,kind(13 FLOW2D),TRANS,GAUSS,AXIS,TYPE: steady, the element's
C* own Gauss rule (0), plane, velocity-pressure.
EGROUP 1,13,0,0,0,1
VISC(1):=1
DENS(1):=1
PT 1,0,0
PT 2,1,0
PT 3,1,1
PT 4,0,1
SF4PT 1,1,2,3,4
MSF 1,20,20,1,1,6,0
C* The lid (curve 3) first, then the standing walls, which keep the corners.
NFCR 3,9,-1,1,1,1
NFCR 3,10,-1,0,0,0
NFCR 1,9,-1,0,0,0
NFCR 1,10,-1,0,0,0
NFCR 2,9,-1,0,0,0
NFCR 2,10,-1,0,0,0
NFCR 4,9,-1,0,0,0
NFCR 4,10,-1,0,0,0
C* The pressure is fixed at one corner (it is defined up to a constant).
NFPT 1,12,-1,0
C* The steady flow (time step 0), the flow phase iterating up to 20 times.
SOLVE 0,1,0,0,0,20,0
C* U: least VX on x = 0.5; A, B: greatest and least VY on y = 0.5.
U:=1
A:=-1
B:=1
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-0.5)<1E-4
U:=MIN(U,V2(LPU(VX)+I))
#ENDIF
#IF ABS(YND(I)-0.5)<1E-4
A:=MAX(A,V2(LPU(VY)+I))
B:=MIN(B,V2(LPU(VY)+I))
#ENDIF
#LABEL NOD
DISP U,A,B
