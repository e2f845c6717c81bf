C* KORVID model example: steady heat conduction in a plate, run as a batch:
C*     kvd PLATE MODEL.CMD
C* The plate is 1 m long and 0.5 m high; its left edge is held at 0 and its right edge
C* at 100 degrees, so the exact temperature is T = 100 x.
C*
C* Analysis kind 1 (pipes and plane fields): temperature is degree of freedom 1.
ANALYS 1
C* E-group 1 holds plane elements (kind 12, PLANE2D); material group 1 keeps its defaults.
EGROUP 1,12
C* The corner points and the surface they span (its four edges become curves 1 to 4).
PT 1,0,0
PT 2,1,0
PT 3,1,0.5
PT 4,0,0.5
SF4PT 1,1,2,3,4
C* A mesh of 8 x 4 four-node elements on surface 1.
MSF 1,8,4,1,1,4,0
C* Fixed temperatures (status -1): 0 along the left edge, 100 along the right edge.
NFCR 4,1,-1,0,0,0
NFCR 2,1,-1,100,100,100
C* The solver run: start time 0, one step, steady state (time step 0), a new result
C* history, and one iteration of the thermal phase (item 7) only.
SOLVE 0,1,0,0,0,0,1
C* The largest difference between the computed and the exact temperature at the nodes.
E:=0
I:=0
#LOOP NOD ND
I:=I+1
E:=MAX(E,ABS(V2(LPU(1)+I)-100*XND(I)))
#LABEL NOD
DISP ND,NE,E
