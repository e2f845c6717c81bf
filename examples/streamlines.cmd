C* Streamlines and values at points: a rigid rotation.
C*     kvd ROTATE STREAMLINES.CMD    (then the typed session streamlines.input)
C* The square -1 < x, y < 1 carries the velocity field VX = -y, VY = x (a
C* rotation about the origin at 1 rad/s), given as initial values (INITIA)
C* from two user functions of the node coordinates XX, YY. BOX builds the
C* element index through which values at points are found.
C* References: DOF(kind,set,x,y,z) returns the field itself at any point
C* (linear elements hold a linear field exactly): VX at (0.3,0.4) is -0.4 and
C* VY is 0.3 (the test accepts 1E-4); a streamline from (0.5,0) is the circle
C* of radius 0.5: GSN, a command of the interactive session, traces it
C* (streamlines.input), within 0.5 % of the radius after half a turn.
C*
ANALYS 1
EGROUP 1,12,0,2
PT 1,-1,-1
PT 2,1,-1
PT 3,1,1
PT 4,-1,1
SF4PT 1,1,2,3,4
MSF 1,20,20,1,1,4,0
C* The rotation: VX (DOF 9) = function 1, VY (DOF 10) = function 2.
FUNDEF 1,-YY
FUNDEF 2,XX
INITIA 9,1
INITIA 10,2
C* The element index, boxes of 0.05 of the model's extent.
BOX 0.5
C* U, V: the velocity at (0.3,0.4) from the initial values (set 3).
U:=DOF(VX,3,0.3,0.4,0)
V:=DOF(VY,3,0.3,0.4,0)
C* K: the node at (0.5,0), where the typed session starts a streamline.
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-0.5)+ABS(YND(I))<1E-4
K:=I
#ENDIF
#LABEL NOD
DISP U,V,K
