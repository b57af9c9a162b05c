; Palette: the colours the demo draws its board with.
; ==================================================

DeclareModule Palette
  ;@desc Number of colours in the palette.
  #Colours = 4

  ; One colour of the palette, as red, green and blue parts.
  Structure Colour
    r.a ; red, 0 to 255
    g.a ; green, 0 to 255
    b.a ; blue, 0 to 255
  EndStructure

  ; Fills the palette with the demo's colours.
  ; Call it once, before the first use of Pick().
  Declare Load()

  ;@desc Gives colour number Index of the palette.
  ;@param Index from 0 to #Colours - 1
  ;@return The colour, or the first one for an index out of range.
  Declare.i Pick(Index.i, *Into.Colour = 0)

  ;@desc Mixes two colours of the palette.
  ;@param *First the colour at weight 0
  ;@param *Second the colour at weight 1
  ;@param Weight how much of the second colour, from 0 to 1
  ;@param *Into where the mix goes; 0 for the palette's scratch colour
  ;@return The mixed colour.
  Declare.i Blend(*First.Colour, *Second.Colour, Weight.f = 0.5, *Into.Colour = 0, Steps.i = #Colours)
EndDeclareModule

Module Palette
  Global Dim Table.Colour(#Colours)

  Procedure Load()
    ; Grey, red, green and blue.
    Table(0)\r = 128 : Table(0)\g = 128 : Table(0)\b = 128
    Table(1)\r = 255
    Table(2)\g = 255
    Table(3)\b = 255
  EndProcedure

  Procedure.i Pick(Index.i, *Into.Colour = 0)
    If Index < 0 Or Index >= #Colours
      Index = 0
    EndIf
    If *Into
      CopyStructure(@Table(Index), *Into, Colour)
    EndIf
    ProcedureReturn @Table(Index)
  EndProcedure

  Global Scratch.Colour

  Procedure.i Blend(*First.Colour, *Second.Colour, Weight.f = 0.5, *Into.Colour = 0, Steps.i = #Colours)
    If *Into = 0
      *Into = @Scratch
    EndIf
    Weight = Round(Weight * Steps, #PB_Round_Nearest) / Steps
    *Into\r = *First\r + (*Second\r - *First\r) * Weight
    *Into\g = *First\g + (*Second\g - *First\g) * Weight
    *Into\b = *First\b + (*Second\b - *First\b) * Weight
    ProcedureReturn *Into
  EndProcedure

  ; Only the module itself needs this one.
  Procedure.a Brightness(*c.Colour)
    ProcedureReturn (*c\r + *c\g + *c\b) / 3
  EndProcedure
EndModule
