; The inventory itself. Its include path is relative to the main file.
IncludePath "util/"
IncludeFile "strings.pbi"

;@desc One item of the inventory.
Structure Item
  name.s ;@ display name
  count.l ;@ how many are in stock
EndStructure

;@desc Items in stock.
Global NewList Items.Item()

;@desc Adds an item to the inventory.
;@+ Items of the same name are not merged.
;@return The new number of items.
;@link CountItems
ProcedureDLL.l AddItem(name.s, count.l = 1)
  AddElement(Items())
  Items()\name = name
  Items()\count = count
  ProcedureReturn ListSize(Items())
EndProcedure

;@desc Number of items in the inventory.
Procedure.l CountItems()
  ProcedureReturn ListSize(Items())
EndProcedure

;@desc Total stock, for C callers of the library.
ProcedureCDLL.l TotalStock()
  Protected total.l
  ForEach Items()
    total + Items()\count
  Next
  ProcedureReturn total
EndProcedure
