C* Stress: a cantilever frame, clamped at one end, loaded at the other.
C*     kvd FRAME STRESS_FRAME.CMD
C* A steel beam (E = 2.1E11 Pa) 2 m long, square section 0.1 m x 0.1 m
C* (A = 0.01 m^2, I = 8.333E-6 m^4), as 10 plane frame elements (BEAM2D); a
C* force P = 1000 N pulls its free end down.
C* References (beam theory): tip deflection P L^3/(3 E I) (1.524 mm) and the
C* bending moment P L at the clamp (2000 N m); the test accepts 0.1 %.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 1.523870 mm and 2000.000 N m; the
C* test accepts 2E-3 relative for these values and for the value of every
C* node. Single precision solves this stiffness matrix to four digits; the
C* residual of the kvd solution in the same-mesh equations is held to 1E-6.
C*
C* Analysis kind 1: displacements UX, UY (DOF 2, 3) and rotation RZ (DOF 7).
ANALYS 1
EGROUP 1,5
C* RCONST group,kind(5 BEAM2D),ALPHA,TE,AREA,PERIM,JZ: TE 0 is the temperature
C* at which the beam is free of thermal strain (its nodes stay at 0).
RCONST 1,5,0,0,0.01,0,8.333E-6
PT 1,0,0
PT 2,2,0
CR2PT 1,1,2
MCR 1,10,1,2,1
C* The clamp at point 1, the load at point 2 (status 1: a load, times function
C* 1, which is not defined and counts 1).
NFPT 1,2,-1,0
NFPT 1,3,-1,0
NFPT 1,7,-1,0
NFPT 2,3,1,-1000
C* SOLVE items 5 to 11 are the iterations of ELEC,FLOW,THER,CONC,COND,CONA,
C* STAT: the stress phase only.
SOLVE 0,1,0,0,0,0,0,0,0,0,1
C* D: the deflection of the free end; M: the moment of element 1 at the clamp.
D:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-2)<1E-4
D:=V2(LPU(UY)+I)
#ENDIF
#LABEL NOD
M:=E1(IEP(EMA,1))
DISP D,M
