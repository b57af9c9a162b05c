;@desc A point
Structure Point
  x.l ;@ across
  y.l : z.l
  StructureUnion
    raw.q
  EndStructureUnion
EndStructure
Enumeration ;@ colours
  #Red
  #Green = 5
EndEnumeration
Macro Square(v)
  ((v) * (v)) ;@ twice over
EndMacro
Procedure Empty() : EndProcedure
