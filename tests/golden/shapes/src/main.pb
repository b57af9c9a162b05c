; Shapes: a small board of cells, used to check the whole output tree.

;@desc Version of the library
#Shapes_Version = 3
;@desc Number of cells on a side
#MAX = 16
#PB_Internal = 1

IncludeFile "shapes.pbi"
IncludePath "lib/"
IncludeFile "canvas.pbi"

;@desc Entry point
;@author Golden Team
;@return nothing useful
Procedure Main()
  Protected i
  For i = 0 To #MAX - 1
    Grid(i) = i << 1 ; doubled
  Next
EndProcedure

Main()
