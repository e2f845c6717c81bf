C* A round steel plate with a hole, a quarter of it: steady conduction.
ANALYS 1
EGROUP 1,12,0,2,0
MPROP 1,12,45,0,460,0,7850,0
C* The radii, and the cosine and sine of 22.5 and of 45 degrees.
A:=0.05
B:=0.15
C:=0.92387953
S:=0.38268343
H:=0.70710678
C* Keypoints 1 to 5 on the hole, 6 to 10 on the rim, 11 to 13 halfway.
PT 1,A,0
PT 2,A*C,A*S
PT 3,A*H,A*H
PT 4,A*S,A*C
PT 5,0,A
PT 6,B,0
PT 7,B*C,B*S
PT 8,B*H,B*H
PT 9,B*S,B*C
PT 10,0,B
PT 11,(A+B)/2,0
PT 12,(A+B)/2*H,(A+B)/2*H
PT 13,0,(A+B)/2
C* Curves 1 and 2 along the hole, 3 and 4 along the rim.
C3P 1,1,3,2
C3P 2,3,5,4
C3P 3,6,8,7
C3P 4,8,10,9
C* Two surfaces of 8 keypoints: corners, then the middles of the sides.
S8P 1,1,6,8,3,11,7,12,2
S8P 2,3,8,10,5,12,9,13,4
C* 20 divisions across the plate and 16 along it, in triangles.
MSF 1,20,16,1,1,3,0
MSF 2,20,16,1,1,3,0
NMERGE
C* The held temperatures: 100 C along the hole, 20 C along the rim.
NFCR 1,TEMP,-1,100,100,100
NFCR 2,TEMP,-1,100,100,100
NFCR 3,TEMP,-1,20,20,20
NFCR 4,TEMP,-1,20,20,20
SOLVE 0,1,0,0,0,0,1
C* The temperature 0.1 m from the centre, and the exact value there.
BOX 0.3
T:=DOF(TEMP,2,0.06,0.08,0)
U:=100-80*LOG(2)/LOG(3)
DISP T,U
