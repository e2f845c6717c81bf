C* Electric: a conducting layer between two plate electrodes.
C*     kvd PLATES ELECTRIC.CMD
C* The layer is d = 0.1 m thick (y), 1 m wide (x) and HH = 0.5 m deep, so the
C* plates have the area A = 0.5 m^2; its conductivity is sigma = 2 S/m. The
C* upper plate is at V = 10 V, the lower one at 0.
C* Reference: the Joule power V^2 sigma A/d = 1000 W, which the electric phase
C* reports as POWERE; the test accepts 0.1 %.
C* Same mesh: an independent finite-element solution of this very mesh
C* (tests/e2e-examples/same_mesh.py) gives 1000.000 W; the test accepts 1E-5
C* relative for these values and for the value of every node.
C*
C* Analysis kind 1: the potential VOLT is DOF 8.
ANALYS 1
EGROUP 1,12,0,2
C* RCONST group,kind,HH: the depth of the plane layer.
RCONST 1,12,0.5
C* MPROP value,function pairs: KX, CP, DENS, then KAPPA = 2 S/m.
MPROP 1,12,1,0,1,0,1,0,2,0
PT 1,0,0
PT 2,1,0
PT 3,1,0.1
PT 4,0,0.1
SF4PT 1,1,2,3,4
MSF 1,10,4,1,1,4,0
NFCR 1,8,-1,0,0,0
NFCR 3,8,-1,10,10,10
C* SOLVE time0,steps,dt,append,ELEC: the electric phase only.
SOLVE 0,1,0,0,1
P:=POWERE
DISP P
