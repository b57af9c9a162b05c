window.SCRIVEL_SEARCH = {"root": "", "items": [
{"n":"Find","q":"Route::Find","k":"procedure","u":"procedures/Find.html","s":"Finds the shortest route Finds the shortest route"},
{"n":"Main","q":"Main","k":"procedure","u":"procedures/Main.html","s":"Entry point"},
{"n":"Measure","q":"Measure","k":"procedure","u":"procedures/Measure.html","s":"the length of a path, at a scale"},
{"n":"PlanRoute","q":"PlanRoute","k":"procedure","u":"procedures/PlanRoute.html","s":"Plans a route between two points."},
{"n":"Private_Helper","q":"Route::Private_Helper","k":"procedure","u":"procedures/Private_Helper.html","s":""},
{"n":"RouteFolder","q":"RouteFolder","k":"procedure","u":"procedures/RouteFolder_2.html","s":""},
{"n":"Undocumented","q":"Undocumented","k":"procedure","u":"procedures/Undocumented.html","s":""},
{"n":"#Atlas_MaxPoints","q":"#Atlas_MaxPoints","k":"constant","u":"constants/Atlas_MaxPoints.html","s":"Largest number of points on a path."},
{"n":"#Atlas_Title$","q":"#Atlas_Title$","k":"constant","u":"constants/Atlas_Title$.html","s":""},
{"n":"#Route_Folder$","q":"#Route_Folder$","k":"constant","u":"constants/Route_Folder$_2_25.html","s":""},
{"n":"Drawn","q":"Drawn","k":"linked list","u":"linked-lists/Drawn.html","s":"Every point drawn so far"},
{"n":"Known","q":"Known","k":"linked list","u":"linked-lists/Known.html","s":"Routes known <i>so far</i>"},
{"n":"Distances","q":"Distances","k":"array","u":"arrays/Distances.html","s":"Distances of the last route, in metres"},
{"n":"Distance","q":"Distance","k":"macro","u":"macros/Distance.html","s":"The distance between two points"},
{"n":"Enumeration #Style_Plain","q":"Enumeration #Style_Plain","k":"enumeration","u":"enumerations/Enum_0.html","s":"Map styles in drawing order"},
{"n":"Path","q":"Path","k":"structure","u":"structures/Path.html","s":"A path of points: [see the points](javascript:alert(1))"},
{"n":"Point","q":"Point","k":"structure","u":"structures/Point.html","s":"A point on the map."}
]};
