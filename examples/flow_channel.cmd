C* Flow, FLOW2D: laminar flow between two plates (Poiseuille).
C*     kvd CHANNEL FLOW_CHANNEL.CMD
C* A channel h = 1 m wide and 4 m long; fluid of viscosity 1 Pa.s and density
C* 1 kg/m^3 enters with the uniform velocity U = 1 m/s (Re = 1) and leaves
C* through a free outlet. Velocity-pressure elements (TYPE 1, UVP): 6-node
C* triangles, pressure at the corners.
C* References: the developed profile, 1.5 U on the axis, and the pressure
C* gradient 12 mu U/h^2 (12 Pa/m), here the drop between x = 2 and x = 3; the
C* test accepts 1 % and 2 %.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 1.500000 m/s and 12.00056 Pa; the
C* test accepts 1E-5 relative for these values and for the value of every
C* node.
C*
C* Analysis kind 2: velocities VX, VY (DOF 9, 10) and pressure PRES (DOF 12).
ANALYS 2
C* EGROUP group,kind(13 FLOW2D),TRANS,GAUSS,AXIS,TYPE: steady, the element's
C* own Gauss rule (0), plane, velocity-pressure.
EGROUP 1,13,0,0,0,1
VISC(1):=1
DENS(1):=1
PT 1,0,0
PT 2,4,0
PT 3,4,1
PT 4,0,1
SF4PT 1,1,2,3,4
C* 16 x 8 cells along x and y, each two 6-node triangles.
MSF 1,16,8,1,1,6,0
C* Walls (curves 1 and 3): no slip. Inlet (curve 4): VX = 1, VY = 0.
NFCR 1,9,-1,0,0,0
NFCR 1,10,-1,0,0,0
NFCR 3,9,-1,0,0,0
NFCR 3,10,-1,0,0,0
NFCR 4,9,-1,1,1,1
NFCR 4,10,-1,0,0,0
C* The steady flow (time step 0); the flow phase iterates (Picard) up to 20
C* times.
SOLVE 0,1,0,0,0,20,0
C* U: VX on the axis at x = 3; P: pressure drop from x = 2 to x = 3.
U:=0
A:=0
B:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-3)+ABS(YND(I)-0.5)<1E-4
U:=V2(LPU(VX)+I)
B:=V2(LPU(PRES)+I)
#ENDIF
#IF ABS(XND(I)-2)+ABS(YND(I)-0.5)<1E-4
A:=V2(LPU(PRES)+I)
#ENDIF
#LABEL NOD
P:=A-B
DISP U,P
