; Main file of the Scrivel demo: a tiny inventory tool.

;@author The Scrivel team
;@desc Largest number of items the inventory holds.
#MAX_ITEMS = 64
;@desc Width of the board.
#BOARD_SIZE = 8
;@desc Build number, kept out of the documentation by its name.
#PB_DemoBuild = 7
#Version = 2 ;@ Version of the demo's file format.

IncludePath "lib/"
IncludeFile "geometry.pbi"
XIncludeFile "inventory.pbi"
IncludePath "util/"
XIncludeFile "palette.pbi"

;@desc Cells of the board, one per possible item.
Dim Board.l(#BOARD_SIZE)
;@desc Corners of the outline, typed by a structure.
Global Dim Outline.Point(16)
;@desc Names typed in at start-up.
NewList Names.s()

;@desc Entry point of the demo.
;@+ Sets things up and prints a short report.
;@return Nothing useful.
;@sample Main()
Procedure Main()
  Protected total.l = CountItems()
  Debug "Items: " + Str(total) ; prints the count
EndProcedure

Main()
