Extra commands and RTD models of this site
\\exter anything after column 7
mycmd  myprog
Mesh size [m]: 0.25
Count:3
Label without number:
:a colon in column 1 ends the prompts
\\MODEL
tank1  tank.mdt
second name line, skipped
\\Model
CSTR cstr.mdt
\\EXTER
TWO
\\MODEL
XY xy.mdt
 \\MODEL indented: no header
IGN ign.mdt
