;@desc Adds two numbers
;@return the sum
Procedure.l Add(a.l, b.l = 2)
  ProcedureReturn a + b
EndProcedure
ProcedureCDLL Callback(*data, size)
EndProcedure
#Limit = 10 ;@ the most there can be
Global Dim Grid.l(#Limit)
NewList Names.s()
XIncludeFile "parts/shapes.pbi"
IncludePath "lib/"
IncludeFile "tools.pbi"
