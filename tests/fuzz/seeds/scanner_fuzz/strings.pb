MessageRequester("Error", "Procedure failed")
Debug ~"a \"Structure S\" b" : Dim q(1) ;@ doc
IncludeFile "Procedure.pbi" : t$ = "IncludePath " + "p/"
#Cmp = Bool(#N2 = 3) : If #Mode$ = "x" : EndIf
Procedure F(s.s = "ProcedureC")
EndProcedure
