window.SCRIVEL_SEARCH = {"root": "", "kinds": ["module","procedure","macro","structure","variable","field"], "modules": ["","Tally"],
"items": [
["Tally",0,0,"modules/Tally.html","Tally counts things."],
["Add",1,1,"procedures/Tally.Add.html","Adds a step to the count."],
["Bump",1,1,"procedures/Tally.Bump.html","Adds one to the count."],
["Clamp",1,0,"procedures/Clamp.html"],
["Reset",1,0,"procedures/Reset.html","Resets the count."],
["Twice",2,0,"macros/Twice.html"],
["OldPoint",3,0,"structures/OldPoint.html"],
["Point",3,0,"structures/Point.html","Note that this one is prose, and so is a todo list."],
["Count",4,1,"variables/Tally.Count.html"]
], "members": [
["x",5,6],
["y",5,6],
["x",5,7,"TODO: a z for 3D"],
["y",5,7]
]};
