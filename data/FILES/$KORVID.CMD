Setup file of kvd: the compartment models shipped with the programs.
A copy of this file in the problem's folder (or in its folder FILES) is read instead of this
one. Each model needs its own header line followed by one line with the model's name (its
first four characters are the key of RMODEL) and the name of its MDT file in the folder FILES.
An extra command is a header \\EXTER, a line with the command's name and the program to start,
and one line per prompt: a label, a colon and the default value.
\\MODEL
TANKS TANKS.MDT
\\MODEL
DEADZONE DEADZONE.MDT
