; Geometry types, the board and helpers.

;@desc A point on the board
Structure Point
  x.l ;@ column
  y.l ;@ row
EndStructure

;@desc A cell holds one of two kinds of value
Structure Cell
  Kind.l ;@ 0 integer, 1 float
  StructureUnion
    i.l
    f.f ;@ as float
  EndStructureUnion
  owner.Point
EndStructure

;@desc Directions
Enumeration ;@ compass
  #North ;@ up
  #East
  #South ;@ down
  #West
EndEnumeration

;@desc Cells of the board
Global Dim Grid.l(#MAX)
;@desc Corners of the board
Dim Corners.Point(4)

;@desc Larger of two values
;@return a or b
Macro Max(a, b)
  ((a) > (b))
EndMacro

;@desc Distance between two points
;@+ measured in cells
;@return the distance
;@sample d = Distance(p, q)
ProcedureC.l Distance(*a.Point, *b.Point)
  ProcedureReturn Abs(*a\x - *b\x) + Abs(*a\y - *b\y)
EndProcedure
