C* Heat, transient: a slab suddenly heated on one face, insulated on the other.
C*     kvd HEATTR HEAT_TRANSIENT.CMD
C* Slab 1 m thick, k = 1 W/m/K, rho c = 1 J/m^3/K (diffusivity 1 m^2/s), at 0
C* until its face x = 0 is raised to 1 at t = 0. The temperature of the
C* insulated face x = 1 at t = 0.2 s is computed with the theta scheme, theta 1
C* (implicit Euler) with dt = 0.01, 0.005, 0.0025 and 0.5 (Crank-Nicolson)
C* with dt = 0.02, 0.01, 0.005.
C* References: the series 1 - sum 4/((2n+1) pi) (-1)^n exp(-((2n+1) pi/2)^2 t)
C* (0.22769), within 0.5 % for theta 0.5; the order of the scheme: halving dt
C* halves the change for theta 1 and quarters it for theta 0.5 (order 1 and 2,
C* within 0.25).
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 0.225800, 0.226738, 0.227254
C* (theta 1) and 0.227520, 0.227735, 0.227788 (theta 0.5); the test accepts
C* 1E-5 relative for these values and for the value of every node.
C*
ANALYS 1
C* EGROUP group,kind(12 PLANE2D),TRANS: 1 is transient, then 2 Gauss points.
EGROUP 1,12,1,2
MPROP 1,12,1,0,1,0,1,0
PT 1,0,0
PT 2,1,0
PT 3,1,0.05
PT 4,0,0.05
SF4PT 1,1,2,3,4
MSF 1,40,1,1,1,4,0
NFCR 4,1,-1,1,1,1
C* K: the node at the middle of the insulated face.
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-1)+ABS(YND(I))<1E-4
K:=I
#ENDIF
#LABEL NOD
C* Each run starts from the initial state (INITIA DOF,function: free nodes 0,
C* held nodes their value) and makes new histories (append 0).
THETA:=1
INITIA 1,0
SOLVE 0,20,0.01,0,0,0,1
A:=V2(LPU(TEMP)+K)
INITIA 1,0
SOLVE 0,40,0.005,0,0,0,1
B:=V2(LPU(TEMP)+K)
INITIA 1,0
SOLVE 0,80,0.0025,0,0,0,1
C:=V2(LPU(TEMP)+K)
THETA:=0.5
INITIA 1,0
SOLVE 0,10,0.02,0,0,0,1
D:=V2(LPU(TEMP)+K)
INITIA 1,0
SOLVE 0,20,0.01,0,0,0,1
E:=V2(LPU(TEMP)+K)
INITIA 1,0
SOLVE 0,40,0.005,0,0,0,1
F:=V2(LPU(TEMP)+K)
DISP A,B,C,D,E,F
