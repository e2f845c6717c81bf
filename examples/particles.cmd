C* Particles: a disc carried round by a rigid rotation (PSOLVE).
C*     kvd PARTICLE PARTICLES.CMD
C* The square -1 < x, y < 1 carries the velocity field VX = -y, VY = x (1 rad/s
C* about the origin), held at every node of FLOW2D penalty elements (TYPE 4),
C* so the flow phase only reproduces it. A disc particle 0.2 m across (kind
C* 19, CYLINDER) is put at point 5 (0.5,0) with PPT. PSOLVE runs the particle
C* solver, which moves every particle with the mean velocity of the nodes it
C* covers, DT at a time, seven times per time step: 150 steps of 0.003 s carry
C* it 3.15 s, half a turn.
C* Reference: the circle of radius 0.5 about the origin; after 3.15 s the
C* centre is at angle 3.15 rad (x = -0.49998, y = -0.0042), within 0.01 m.
C*
C* Analysis kind 2: VX, VY are DOF 9, 10.
ANALYS 2
C* E-group 1: the flow elements, EGROUP group,kind(13),TRANS,GAUSS,AXIS,TYPE.
EGROUP 1,13,1,2,0,4
C* E-group 2: particles, kind 19; RC-group 2: their diameter DD.
EGROUP 2,19
RCONST 2,19,0.2
PT 1,-1,-1
PT 2,1,-1
PT 3,1,1
PT 4,-1,1
PT 5,0.5,0
SF4PT 1,1,2,3,4
MSF 1,40,40,1,1,4,0
C* The rotation held at every node: NFSF surface,DOF,status, then the values
C* at the corner points 1 to 4 (a linear field is interpolated exactly).
NFSF 1,9,-1,1,1,-1,-1
NFSF 1,10,-1,-1,1,1,-1
C* New particles take the active E- and RC-group: PPT first,last,step point.
ACTSET 1,2
ACTSET 3,2
PPT 5,5,1
C* PSOLVE: 150 steps of 0.003 s, one pass of the flow phase each.
PSOLVE 0,150,0.003,0,0,1
C* The particle's centre is the node after the ND nodes of the mesh.
X:=XND(ND+1)
Y:=YND(ND+1)
R:=SQR(X**2+Y**2)
DISP X,Y,R
