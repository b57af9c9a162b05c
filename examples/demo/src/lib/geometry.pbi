; Geometry helpers of the demo.

; Written in this file, so found beside it: lib/shapes/box.pbi.
IncludeFile "shapes/box.pbi"

;@desc A point on the plane.
Structure Point
  x.l ;@ horizontal position
  y.l ;@ vertical position
EndStructure

;@desc A shape: either a circle or a box.
Structure Shape
  kind.l ;@ which member of the union is in use
  StructureUnion
    radius.f ;@ radius of a circle
    width.f ;@ width of a box
  EndStructureUnion
EndStructure

;@desc Kinds of shapes.
Enumeration
  #ShapeCircle ;@ a round shape
  #ShapeBox ;@ a rectangular shape
EndEnumeration

;@desc Square of a number.
Macro Square(x)
  ((x) * (x)) ;@ evaluates x twice
EndMacro

;@desc Distance between two points.
;@return The distance, rounded down.
Procedure.l Distance(*a.Point, *b.Point)
  Protected dx.l = *a\x - *b\x
  Protected dy.l = *a\y - *b\y
  ProcedureReturn Sqr(Square(dx) + Square(dy))
EndProcedure

;@desc Area of a box, callable from C.
ProcedureC.f BoxArea(width.f, height.f)
  ProcedureReturn width * height
EndProcedure

;@desc Largest number of items when shapes are stored too.
#MAX_ITEMS = 128

; Circles, a module of their own.
Module Circle
  ;@desc Area of a circle.
  ;@return The area for the given radius.
  Procedure.f Area(radius.f)
    ProcedureReturn #PI * radius * radius
  EndProcedure
EndModule
