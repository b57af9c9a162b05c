; Geometry of the atlas.

;@desc A point on the map.
Structure Point
  x.d ;@ east
  y.d ;@ north
EndStructure

;@desc A path of points: [see the points](javascript:alert(1))
Structure Path
  count.l ;@ how many
  *first.Point ;@ where it starts
EndStructure

;@desc Map styles
Enumeration ;@ in drawing order
  #Style_Plain ;@ no relief
  #Style_Relief = 5
EndEnumeration

;@desc The distance between two points
Macro Distance(a, b)
  Sqr(Pow(a\x - b\x, 2) + Pow(a\y - b\y, 2))
EndMacro

;@desc The point of the list nearest to *p
Procedure Find(*p.Point)
  ProcedureReturn *p
EndProcedure
