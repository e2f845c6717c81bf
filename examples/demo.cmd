C* KORVID demo, run as a batch:  kvd DEMO DEMO.CMD
C* A line beginning with C* is a comment. Each line is copied to the session file
C* DEMO.SES just before it runs (a loop body once per pass, a control line as a comment),
C* so the next start can replay the session, and DEMO.SES runs as a batch to the same values.
C*
C* Assignments and expressions (A to Z are ready-made variables; ** is the power).
R:=0.5
H:=2
V:=3.14159*R**2*H
C*
C* A counted loop: the lines between #LOOP and #LABEL run 5 times; each pass adds a node.
N:=0
S:=0
#LOOP SUM 5
N:=N+1
S:=S+N**2
ND N,S/10
#LABEL SUM
C*
C* A condition: the first branch whose condition is not 0 runs.
#IF S>100
K:=1
#ELSEIF S>50
K:=2
#ELSE
K:=3
#ENDIF
C*
C* A jump over a line.
#GOTO END
K:=99
#LABEL END
C*
C* DISP writes values into the listing file DEMO.DBG (the listing window shows it).
DISP V,N,S,K,ND
C*
C* A division by zero is said on the console, in the listing and on standard error with its
C* line; the batch goes on, assigns nothing to Z and ends with exit status 1.
Z:=1/(N-5)
