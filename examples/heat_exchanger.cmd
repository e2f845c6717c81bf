C* Heat exchanger: a counter-flow pair of pipes.
C*     kvd HEATEX HEAT_EXCHANGER.CMD
C* Two water pipes 10 m long, D = 20 mm, side by side. Hot water (90 C) flows
C* in pipe 1 from x = 0 driven by 3000 Pa; cold water (10 C) in pipe 2 from
C* x = 10 m driven by 2000 Pa. The wall between them passes k = 1000 W/m^2/K
C* over 0.0628 m^2 per metre of length. MCR2 builds both pipes and the 4-node
C* heat-exchanger elements (kind 11, HEXC) that couple them.
C* Reference: the effectiveness of a counter-flow exchanger,
C* e = (1 - exp(-NTU (1 - Cr)))/(1 - Cr exp(-NTU (1 - Cr))), NTU = kA/Cmin,
C* Cr = Cmin/Cmax, C = rho cp Q, from the flows the network carries (the test
C* computes it); the two outlet temperatures within 1 % of the difference of
C* the inlets.
C*
ANALYS 1
C* E-group 1: pipes (PIPE2D); E-group 2: the coupling elements (HEXC, type 0).
EGROUP 1,1
EGROUP 2,11,0,0
C* RCONST group,kind(1 PIPE2D),DD,RA for both pipes; RCHEX group,area per
C* metre,coefficient for the coupling elements.
RCONST 1,1,0.02,1E-5
RCONST 2,1,0.02,1E-5
RCHEX 3,0.0628,1000
C* The coefficient k holds all resistances: no thermal boundary layer is
C* added, and no axial dispersion beyond conduction (TAUD 0).
BL:=0
TAUD:=0
PT 1,0,0
PT 2,10,0
PT 3,0,0.1
PT 4,10,0.1
CR2PT 1,1,2
CR2PT 2,3,4
C* MCR2 curve1,curve2,elements,MP1,MP2,RC1,RC2,RC of the couplings,E-group of
C* the pipes,E-group of the couplings (water: material groups 1 and 2).
MCR2 1,2,50,1,2,1,2,3,1,2
C* Pressures (DOF 12) and inlet temperatures (DOF 1). With enthalpy balancing
C* (HEPI:=1) the outlets must also be marked, NFPT 2,1,21,0 and NFPT 3,1,21,0:
C* that method books the outflow only at a TEMP status above 20, and a run with
C* the outlets left free is refused, naming the outlet node.
NFPT 1,12,-1,3000
NFPT 2,12,-1,0
NFPT 4,12,-1,2000
NFPT 3,12,-1,0
NFPT 1,1,-1,90
NFPT 4,1,-1,10
C* SOLVE: two steady steps, each the flow phase (up to 50 iterations) and then
C* a thermal pass. The flow does not depend on the temperatures here, so the
C* second step changes nothing, and that is what shows that the phases settled.
SOLVE 0,2,0,0,0,50,1
C* Q, R: the flows of pipes 1 and 2 (elements 1 and 2, EQ column, m^3/s);
C* H, C: the outlet temperatures of the hot and the cold stream.
Q:=E1(IEP(EQ,1))
R:=E1(IEP(EQ,2))
H:=0
C:=0
I:=0
#LOOP NOD ND
I:=I+1
#IF ABS(XND(I)-10)+ABS(YND(I))<1E-4
H:=V2(LPU(TEMP)+I)
#ENDIF
#IF ABS(XND(I))+ABS(YND(I)-0.1)<1E-4
C:=V2(LPU(TEMP)+I)
#ENDIF
#LABEL NOD
DISP Q,R,H,C
